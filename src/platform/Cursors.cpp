// The cursors carried by the library, drawn as 16 x 16 pixel art: '#' black,
// '.' white, ' ' transparent.
#include <algorithm>
#include <cstring>

#include "kro/platform/Forms.h"
#include "kro/runtime/CaseFold.h"

namespace kro::platform {

namespace {

// One cursor: the name that lookups compare against, the hotspot and 16 rows of art.
struct Art {
    const char* name;
    std::int32_t hotX, hotY;
    const char* rows[16];
};

// An open hand for panning, a magnifier with a window frame, with a drag
// arrow and with a cross for zooming at a position.
const Art kCursors[] = {
    {"CURHAND",
     8,
     8,
     {"      ##        ", "   ## #..###    ", "  #..##..#..#   ", "  #..##..#..# # ",
      "   #..#..#..##.#", "   #..#..#..#..#", " ## #.......#..#", "#..##..........#",
      "#...#.........# ", " #............# ", "  #...........# ", "  #..........#  ",
      "   #.........#  ", "    #.......#   ", "     #......#   ", "     ########   "}},
    {"CURZOOMW",
     6,
     6,
     {"   #####        ", "  #.....#       ", " #.......#      ", "#..#####..#     ",
      "#..#...#..#     ", "#..#...#..#     ", "#..#####..#     ", " #.......#      ",
      "  #.....###     ", "   #####.###    ", "         .###   ", "          .###  ",
      "           .### ", "            .## ", "                ", "                "}},
    {"CURZOOMD",
     6,
     6,
     {"   #####        ", "  #.....#       ", " #...#...#      ", "#...###...#     ",
      "#..#.#.#..#     ", "#....#....#     ", "#....#....#     ", " #.......#      ",
      "  #.....###     ", "   #####.###    ", "         .###   ", "          .###  ",
      "           .### ", "            .## ", "                ", "                "}},
    {"CURZOOMP",
     6,
     6,
     {"   #####        ", "  #.....#       ", " #...#...#      ", "#....#....#     ",
      "#..#####..#     ", "#....#....#     ", "#....#....#     ", " #.......#      ",
      "  #.....###     ", "   #####.###    ", "         .###   ", "          .###  ",
      "           .### ", "            .## ", "                ", "                "}},
};

}  // namespace

// Case-insensitive, since the name is upper-cased before comparing with the upper-case table
// names; unknown names give null. Each call builds a fresh shape rather than sharing one.
HCURSOR LoadCursor(const std::string& resourceName) {
    const std::string key = AsciiUpperCase(resourceName);
    for (const Art& a : kCursors) {
        if (key != a.name) continue;
        auto shape = std::make_shared<TCursorShape>();
        shape->Name = a.name;
        shape->Width = 16;
        shape->Height = 16;
        shape->HotX = a.hotX;
        shape->HotY = a.hotY;
        // Every pixel starts as 0, transparent, so positions a short row does not reach stay
        // transparent.
        shape->Pixels.resize(256, 0);
        for (int y = 0; y < 16; ++y) {
            const std::size_t len = std::strlen(a.rows[y]);
            // Stops at the row's length, so a row shorter than 16 characters is never read past
            // its end.
            for (int x = 0; x < 16 && static_cast<std::size_t>(x) < len; ++x) {
                const char c = a.rows[y][x];
                // ARGB values: '#' opaque black, '.' opaque white, anything else transparent. In "
                // #####" the character at x = 3 is '#', so pixel (3, 0) becomes 0xFF000000.
                shape->Pixels[static_cast<std::size_t>(y * 16 + x)] = c == '#'   ? 0xFF000000u
                                                                      : c == '.' ? 0xFFFFFFFFu
                                                                                 : 0u;
            }
        }
        return shape;
    }
    return nullptr;
}

}  // namespace kro::platform
