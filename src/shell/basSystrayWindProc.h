#pragma once

// The tray icon's mouse messages, as the desktop reports them.
constexpr int TrayLeftButtonUp = 0x202;
constexpr int TrayLeftDoubleClick = 0x203;
constexpr int TrayRightButtonUp = 0x205;

// What a mouse message on the tray icon does: shows the login window or the main windows, or pops up a menu.
void SysTrayWindowProc(int mouseMessage);
// The logged-in click action, by the user's SYSTRAY_CLK_ACTION.
void SysTrayClickAction();

// True while windows hide "to the tray": the icon is enabled and really exists.
bool TrayIconInUse();
