# Every file of the source tree that a generator makes: one row per run of quarnex-gen, with
# the sources it reads and the files it writes, all relative to the source root. `make assets`
# runs every row in the source tree; the test regenerated_files runs them in a copy and
# compares what they write with what is committed, byte for byte.
#
#   quarnex_generated(COMMAND <quarnex-gen command and arguments> INPUTS <sources> OUTPUTS <files>)

quarnex_generated(
  COMMAND fonts assets/fonts/src/glyphs.txt assets/fonts/src/bigfont.txt assets/fonts/glyphs.png assets/fonts/bigfont.png
  INPUTS assets/fonts/src/glyphs.txt assets/fonts/src/bigfont.txt
  OUTPUTS assets/fonts/glyphs.png assets/fonts/bigfont.png)
quarnex_generated(
  COMMAND skins 1 assets/skins/src/grunge.png assets/skins/src/grunge-labels.txt assets/skins/grunge.png
  INPUTS assets/skins/src/grunge.png assets/skins/src/grunge-labels.txt
  OUTPUTS assets/skins/grunge.png)
quarnex_generated(
  COMMAND skins 2 assets/skins/src/carbon.png assets/skins/src/carbon-labels.txt assets/skins/carbon.png
  INPUTS assets/skins/src/carbon.png assets/skins/src/carbon-labels.txt
  OUTPUTS assets/skins/carbon.png)

foreach(n 01 02 03 04 05 06 07 08 09 10 11 12)
  quarnex_generated(
    COMMAND tunes assets/tunes/scores/tune${n}.txt -o assets/tunes/tune${n}.sid
    INPUTS assets/tunes/scores/tune${n}.txt tools/sidsong/player.s
    OUTPUTS assets/tunes/tune${n}.sid)
endforeach()

foreach(n 1 2 3 4)
  quarnex_generated(
    COMMAND modules assets/modules/scores/module${n}.score assets/modules/module${n}.xm
    INPUTS assets/modules/scores/module${n}.score
    OUTPUTS assets/modules/module${n}.xm)
endforeach()

# The chart articles, and the articles written from templates with figures of the database.
set(chart_articles
  01-monthly-chart 02-monthly-overview 03-group-of-the-month 04-group-release-stats 05-yearly-stats
  06-yearly-overview 07-group-of-the-year 08-alltime-stats 09-alltime-overview 11-editorial 12-rules
  13-credits-for-the-charts 14-letters-to-the-editor 15-this-issues-music 17-standard-iso-rules-2011
  18-interview-with-tidewire)
list(TRANSFORM chart_articles PREPEND assets/articles/)
list(TRANSFORM chart_articles APPEND .txt)
quarnex_generated(
  COMMAND charts assets
  INPUTS assets/charts
  OUTPUTS ${chart_articles})

quarnex_generated(
  COMMAND fixtures tests/fixtures/issue/tunes/fixture.sid tests/fixtures/issue/modules/fixture.xm
  INPUTS tools/art/fixture_music.cpp
  OUTPUTS tests/fixtures/issue/tunes/fixture.sid tests/fixtures/issue/modules/fixture.xm)
