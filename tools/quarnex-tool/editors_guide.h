// The README.md that `quarnex-tool new` writes into a new issue folder: a guide for the
// editor of the next issue (what to change first, how to check it, how to ship it), with the
// manifest and article markup reference of the built-in issue's own README.
#pragma once

#include <string>
#include <string_view>

namespace quarnex::tool {

// The guide for the folder named folder. reference: the built-in issue's README.md, of which
// the sections from "## The manifest" up to the first section not about the folder's own
// files are kept.
std::string editorsGuide(std::string_view folder, std::string_view reference);

}  // namespace quarnex::tool
