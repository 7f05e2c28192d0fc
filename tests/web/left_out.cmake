# What the web build's unit tests leave out, and why; the rest of each test program runs under
# node, on the machine's files through Emscripten's raw file system.
#
# Whole files: the desktop's pulled wave outputs start a device thread each, and the page has
# no threads.
set(QUARNEX_WEB_LEFT_OUT_SOURCES pulled_wave_out_test.cpp)
#
# Single tests, by GoogleTest filter (colon-separated) for each test program:
# - threads: a pipe written in place needs a reader thread;
# - GoogleTest's capture of standard output and error redirects the file descriptors, which
#   the output of a program under node does not follow;
# - pipes: Emscripten's raw file system takes a pipe for an empty file;
# - a packed program is a desktop executable, and the test program under node is node.
# Death tests run in a process of their own and exist only where GoogleTest can start one;
# DesktopTest.WithoutSoundTheMagazineRunsInSilence, on the pulled wave outputs, is compiled
# for the desktop only.
set(QUARNEX_WEB_LEFT_OUT_platform_tests
    "WriteFile.WritesAPipeInPlace:WriteFile.ADashIsStandardOutput:ReadFile.SaysWhatAPathIsThatIsNoFile")
set(QUARNEX_WEB_LEFT_OUT_display_tests
    "DisplayOptionsTest.FrameSizeOutsideTheLimitsIsRefused:FrameOutputTest.FailuresSayWhyAndLeaveNoFile:HeadlessDisplayTest.RequestedFramesAreKeptAndWrittenAsPng")
set(QUARNEX_WEB_LEFT_OUT_assets_tests
    "IssueCopy.NamedPathsThatAreNoFilesSayWhatTheyAre:PackedProgram.CarriesOneIssueAndRepackingReplacesIt")
