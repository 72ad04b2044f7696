#pragma once
// BuildList: the game's scenes by build index, read from assets/scenes/build.json:
//   {"scenes": ["MainMenu", "Loading", "LevelSelection", "LivingRoom"]}
// Index 0 is the menu, 1 the loading screen, 2 the level selection, 3 and up the play scenes; each
// name is a file assets/scenes/<name>.json. The list is data, so adding a room is one line there.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BuildList {
  public:
    BuildList() = default;
    explicit BuildList(std::vector<std::string> names) : names_(std::move(names)) {}

    /// Reads the list; on a problem returns false with Error() naming the file, and the list is empty.
    bool Load(const std::string& path);
    const std::string& Error() const { return error_; }

    int Count() const { return static_cast<int>(names_.size()); }
    /// The name at `index`, or "" when out of range.
    const std::string& NameOf(int index) const;
    /// The index of `name`, or -1.
    int IndexOf(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }

    /// Why `name` cannot be a scene name (it has a slash, starts with a dot, ...), or "".
    static std::string NameProblem(std::string_view name);

  private:
    std::vector<std::string> names_;
    std::string error_;
};

}  // namespace rt
