#pragma once
// Stream type numbers of the controls and the call that registers them. Dialogs are stored
// with their controls, and labels and history buttons keep their links to the controls they
// name. The file and change-directory dialogs and the help window are built fresh each time
// (they show the disk and a help file as they are now) and are not stored.

#include <cstdint>

namespace ui {

class StreamRegistry;

constexpr std::uint16_t streamButton = 10;
constexpr std::uint16_t streamStaticText = 11;
constexpr std::uint16_t streamLabel = 12;
constexpr std::uint16_t streamInputLine = 13;
constexpr std::uint16_t streamCheckBoxes = 14;
constexpr std::uint16_t streamRadioButtons = 15;
constexpr std::uint16_t streamListViewer = 16;
constexpr std::uint16_t streamHistoryButton = 17;
constexpr std::uint16_t streamDialog = 18;

void registerControlTypes(StreamRegistry& registry);

} // namespace ui
