#pragma once

// The six pages, numbered as the side menu, SelectTab and the option OpeningTab count them.
// A number outside 1 to 6 (read from OpeningTab) selects nothing.
enum class Page : int {
    None = 0,
    Home = 1,
    Editor = 2,
    AddOns = 3,
    Settings = 4,
    Security = 5,
    Backups = 6,
};

// The window's two shapes: the compact window (640 x 400, fixed border, no maximise button) on
// every page but the editor, and the sizeable editor window with a maximise button.
enum class WindowState {
    Compact,
    Editor,
};
