// Where the user's manual is read: the project's web site, which serves the README.
#pragma once

namespace harvell {

inline constexpr char manual_url[] = "https://harvell.example.org";

}  // namespace harvell
