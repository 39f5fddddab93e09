#pragma once

// What a mouse message (DesktopBackend::TrayLeftButtonUp, TrayLeftDoubleClick, TrayRightButtonUp) on the tray icon
// does: shows the login window or the main windows, or pops up a menu.
void SysTrayWindowProc(int mouseMessage);
// The logged-in click action, by the user's SYSTRAY_CLK_ACTION.
void SysTrayClickAction();

// True while windows hide "to the tray": the icon is enabled and really exists.
bool TrayIconInUse();
