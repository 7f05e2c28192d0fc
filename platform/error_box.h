// How an error is shown to the user.
#pragma once

#include <functional>
#include <string_view>

namespace quarnex {

// Shows one error text to the user; the player's error path takes it as a parameter so
// tests can capture what would be shown.
using ErrorBox = std::function<void(std::string_view text)>;

// One line on stderr.
void showStderrErrorBox(std::string_view text);
// Passes on only the first text it is given, so a failure that repeats (every tune change
// on a machine without sound) shows one box per run. Safe to call from any thread.
ErrorBox showAtMostOnce(ErrorBox box);

}  // namespace quarnex
