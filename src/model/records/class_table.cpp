// The page classes as the designer places them: palette row and position,
// the size a new object gets and its creation defaults.
#include "model/records/class_table.h"

#include <array>
#include <cstddef>

namespace mardelle {

namespace {

constexpr CreationDefaults kNone{};
constexpr CreationDefaults kText{.textIsName = true};
constexpr CreationDefaults kTextSized{.textIsName = true, .useSize = true};
constexpr CreationDefaults kLines{.linesAreName = true};
constexpr CreationDefaults kSized{.useSize = true};
constexpr CreationDefaults kFriendlySized{.friendlyNameIsName = true, .useSize = true};

// code, class, icon on the surface, width, height, defaults
constexpr std::array<ClassTableRow, 39> kRows{{
    {1, "WebLabel", false, 65, 17, kText},
    {2, "WebText", false, 121, 65, kLines},
    {3, "WebMemo", false, 121, 89, kLines},
    {4, "WebEdit", false, 121, 21, kText},
    {5, "WebComboBox", false, 121, 21, kFriendlySized},
    {6, "WebButton", false, 75, 25, kText},
    {7, "WebHRule", false, 200, 3, kNone},
    {8, "WebImageFile", false, 89, 89, kSized},
    {9, "WebFlash", false, 89, 89, kNone},
    {10, "WebRectangle", false, 121, 65, kNone},
    {11, "WebLink", false, 65, 17, kText},
    {12, "WebURL", false, 65, 17, {.textIsName = true, .openInTarget = true}},
    {13, "WebApplet", false, 89, 89, kNone},
    {14, "WebCheckBox", false, 121, 21, kNone},
    {15, "WebFile", false, 233, 21, kNone},
    {17, "WebList", false, 121, 65, kNone},
    {18, "WebListBox", false, 121, 89, kFriendlySized},
    {19, "WebMenu", false, 200, 21, kNone},
    {20, "WebRadioGroup", false, 121, 65, kNone},
    {21, "WebRegion", false, 200, 121, kNone},
    {22, "WebTimer", true, 28, 28, {.textIsName = true, .interval = 5000}},
    {23, "WebGrid", false, 241, 121, kNone},
    {24, "WebTreeView", false, 121, 121, kNone},
    {25, "WebDBCheckBox", false, 121, 21, kText},
    {26, "WebDBComboBox", false, 121, 21, kTextSized},
    {27, "WebDBEdit", false, 121, 21, kText},
    {28, "WebDBGrid", false, 241, 121, kNone},
    {29, "WebDBImage", false, 89, 89, kSized},
    {30, "WebDBLabel", false, 65, 17, kText},
    {31, "WebDBListBox", false, 121, 89, {.itemsAreName = true, .useSize = true}},
    {32, "WebDBLookupListBox", false, 121, 89, kTextSized},
    {33, "WebDBLookupComboBox", false, 121, 21, kTextSized},
    {34, "WebDBFile", false, 233, 21, kNone},
    {35, "WebDBMemo", false, 121, 89, kText},
    {36, "WebDBNavigator", false, 250, 25, kNone},
    {37, "WebDBText", false, 121, 65, kText},
    {38, "WebDBConnection", true, 0, 0, {.keepConnection = true}},
    {39, "WebTable", true, 0, 0, kNone},
    {40, "WebQuery", true, 0, 0, kNone},
}};

// The palette's class buttons by type code, row by row in palette order.
constexpr std::array<int32_t, 16> kPaletteRow1{1, 2, 7, 6, 4, 3, 14, 5, 18, 15, 10, 13, 9, 8, 11, 12};
constexpr std::array<int32_t, 17> kPaletteRow2{22, 38, 39, 40, 36, 30, 37, 28, 27, 35, 25, 26, 31, 34, 29, 33, 32};

}  // namespace

const ClassTableRow* FindClassTableRow(int32_t code) {
  for (const auto& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

const ClassTableRow* FindClassTableRow(std::string_view className) {
  for (const auto& row : kRows)
    if (row.className == className) return &row;
  return nullptr;
}

PaletteButton FindPaletteButton(int32_t code) {
  for (std::size_t i = 0; i < kPaletteRow1.size(); ++i)
    if (kPaletteRow1[i] == code) return {1, static_cast<int>(i)};
  for (std::size_t i = 0; i < kPaletteRow2.size(); ++i)
    if (kPaletteRow2[i] == code) return {2, static_cast<int>(i)};
  return {};
}

}  // namespace mardelle
