#pragma once

// Sizes of the main window in twips.
constexpr int WindowWidth = 9390;
constexpr int WindowHeight = 5175;
constexpr int DebugViewWidth = 14940;
constexpr int DebugViewHeight = 6825;
constexpr int DebugPanelHeight = 5355;
// With the list of files moved at the next boot.
constexpr int DebugPanelTallHeight = 6735;
