#pragma once

// The window's texts, in UTF-8, and the sizes of the font they are set in:
// plain data, shared by every toolkit's window, each of which takes them
// from here (the Win32 window as UTF-16, made at compile time).
namespace texts {

// The window's title; the page's too, and its one heading.
inline constexpr char kTitle[] = "7 Szegmenses konverzió";
// Label1's caption, which also names the value box for assistive technology.
inline constexpr char kLabelText[] = "Koverzios érték";
// A segment button's description while its element is lit, and while it is
// not.
inline constexpr char kLitDescription[] = "világít";
inline constexpr char kUnlitDescription[] = "nem világít";
// A segment button's default action, as a check box names it: what a press
// does now, to an unlit element and to a lit one.
inline constexpr char kCheckAction[] = "Check";
inline constexpr char kUncheckAction[] = "Uncheck";

// The dialog font's size, in points, from which the label's font steps down
// until the label fits its box, and the smallest size it steps down to.
inline constexpr int kDialogPointSize = 8;
inline constexpr int kSmallestPointSize = 6;

} // namespace texts
