// Every key the kit knows, once: its kit code (PC set-1 scan code, extended keys + 128), SDL's
// scancode name (SDL_SCANCODE_ without the prefix) and the browser's KeyboardEvent.code ("" for a
// key browsers do not report). Each backend builds its own lookup from this list with
// KIT_KEYS(KEY), KEY(code, sdlName, domCode).
#pragma once

// Written from the published set-1 scan code tables; SDL's scancodes are USB HID usages.
#define KIT_KEYS(KEY)                                                                       \
  KEY(0x01, ESCAPE, "Escape")                                                               \
  KEY(0x02, 1, "Digit1")                                                                    \
  KEY(0x03, 2, "Digit2")                                                                    \
  KEY(0x04, 3, "Digit3")                                                                    \
  KEY(0x05, 4, "Digit4")                                                                    \
  KEY(0x06, 5, "Digit5")                                                                    \
  KEY(0x07, 6, "Digit6")                                                                    \
  KEY(0x08, 7, "Digit7")                                                                    \
  KEY(0x09, 8, "Digit8")                                                                    \
  KEY(0x0A, 9, "Digit9")                                                                    \
  KEY(0x0B, 0, "Digit0")                                                                    \
  KEY(0x0C, MINUS, "Minus")                                                                 \
  KEY(0x0D, EQUALS, "Equal")                                                                \
  KEY(0x0E, BACKSPACE, "Backspace")                                                         \
  KEY(0x0F, TAB, "Tab")                                                                     \
  KEY(0x10, Q, "KeyQ")                                                                      \
  KEY(0x11, W, "KeyW")                                                                      \
  KEY(0x12, E, "KeyE")                                                                      \
  KEY(0x13, R, "KeyR")                                                                      \
  KEY(0x14, T, "KeyT")                                                                      \
  KEY(0x15, Y, "KeyY")                                                                      \
  KEY(0x16, U, "KeyU")                                                                      \
  KEY(0x17, I, "KeyI")                                                                      \
  KEY(0x18, O, "KeyO")                                                                      \
  KEY(0x19, P, "KeyP")                                                                      \
  KEY(0x1A, LEFTBRACKET, "BracketLeft")                                                     \
  KEY(0x1B, RIGHTBRACKET, "BracketRight")                                                   \
  KEY(0x1C, RETURN, "Enter")                                                                \
  KEY(0x1D, LCTRL, "ControlLeft")                                                           \
  KEY(0x1E, A, "KeyA")                                                                      \
  KEY(0x1F, S, "KeyS")                                                                      \
  KEY(0x20, D, "KeyD")                                                                      \
  KEY(0x21, F, "KeyF")                                                                      \
  KEY(0x22, G, "KeyG")                                                                      \
  KEY(0x23, H, "KeyH")                                                                      \
  KEY(0x24, J, "KeyJ")                                                                      \
  KEY(0x25, K, "KeyK")                                                                      \
  KEY(0x26, L, "KeyL")                                                                      \
  KEY(0x27, SEMICOLON, "Semicolon")                                                         \
  KEY(0x28, APOSTROPHE, "Quote")                                                            \
  KEY(0x29, GRAVE, "Backquote") /* also Hankaku/Zenkaku on a Japanese keyboard */           \
  KEY(0x2A, LSHIFT, "ShiftLeft")                                                            \
  KEY(0x2B, BACKSLASH, "Backslash")                                                         \
  KEY(0x2B, NONUSHASH, "Backslash") /* the ISO key at the same place sends the same code */ \
  KEY(0x2C, Z, "KeyZ")                                                                      \
  KEY(0x2D, X, "KeyX")                                                                      \
  KEY(0x2E, C, "KeyC")                                                                      \
  KEY(0x2F, V, "KeyV")                                                                      \
  KEY(0x30, B, "KeyB")                                                                      \
  KEY(0x31, N, "KeyN")                                                                      \
  KEY(0x32, M, "KeyM")                                                                      \
  KEY(0x33, COMMA, "Comma")                                                                 \
  KEY(0x34, PERIOD, "Period")                                                               \
  KEY(0x35, SLASH, "Slash")                                                                 \
  KEY(0x36, RSHIFT, "ShiftRight")                                                           \
  KEY(0x37, KP_MULTIPLY, "NumpadMultiply")                                                  \
  KEY(0x38, LALT, "AltLeft")                                                                \
  KEY(0x39, SPACE, "Space")                                                                 \
  KEY(0x3A, CAPSLOCK, "CapsLock")                                                           \
  KEY(0x3B, F1, "F1")                                                                       \
  KEY(0x3C, F2, "F2")                                                                       \
  KEY(0x3D, F3, "F3")                                                                       \
  KEY(0x3E, F4, "F4")                                                                       \
  KEY(0x3F, F5, "F5")                                                                       \
  KEY(0x40, F6, "F6")                                                                       \
  KEY(0x41, F7, "F7")                                                                       \
  KEY(0x42, F8, "F8")                                                                       \
  KEY(0x43, F9, "F9")                                                                       \
  KEY(0x44, F10, "F10")                                                                     \
  KEY(0x45, NUMLOCKCLEAR, "NumLock")                                                        \
  KEY(0x46, SCROLLLOCK, "ScrollLock")                                                       \
  KEY(0x47, KP_7, "Numpad7")                                                                \
  KEY(0x48, KP_8, "Numpad8")                                                                \
  KEY(0x49, KP_9, "Numpad9")                                                                \
  KEY(0x4A, KP_MINUS, "NumpadSubtract")                                                     \
  KEY(0x4B, KP_4, "Numpad4")                                                                \
  KEY(0x4C, KP_5, "Numpad5")                                                                \
  KEY(0x4D, KP_6, "Numpad6")                                                                \
  KEY(0x4E, KP_PLUS, "NumpadAdd")                                                           \
  KEY(0x4F, KP_1, "Numpad1")                                                                \
  KEY(0x50, KP_2, "Numpad2")                                                                \
  KEY(0x51, KP_3, "Numpad3")                                                                \
  KEY(0x52, KP_0, "Numpad0")                                                                \
  KEY(0x53, KP_PERIOD, "NumpadDecimal")                                                     \
  KEY(0x54, SYSREQ, "")                                                                     \
  KEY(0x56, NONUSBACKSLASH, "IntlBackslash")                                                \
  KEY(0x57, F11, "F11")                                                                     \
  KEY(0x58, F12, "F12")                                                                     \
  KEY(0x59, KP_EQUALS, "NumpadEqual")                                                       \
  KEY(0x64, F13, "F13")                                                                     \
  KEY(0x65, F14, "F14")                                                                     \
  KEY(0x66, F15, "F15")                                                                     \
  KEY(0x67, F16, "F16")                                                                     \
  KEY(0x68, F17, "F17")                                                                     \
  KEY(0x69, F18, "F18")                                                                     \
  KEY(0x6A, F19, "F19")                                                                     \
  KEY(0x6B, F20, "F20")                                                                     \
  KEY(0x6C, F21, "F21")                                                                     \
  KEY(0x6D, F22, "F22")                                                                     \
  KEY(0x6E, F23, "F23")                                                                     \
  KEY(0x70, INTERNATIONAL2, "KanaMode") /* Katakana/Hiragana */                             \
  KEY(0x73, INTERNATIONAL1, "IntlRo")   /* Ro */                                            \
  KEY(0x76, F24, "F24")                                                                     \
  KEY(0x79, INTERNATIONAL4, "Convert")    /* Henkan */                                      \
  KEY(0x7B, INTERNATIONAL5, "NonConvert") /* Muhenkan */                                    \
  KEY(0x7D, INTERNATIONAL3, "IntlYen")    /* Yen */                                         \
  KEY(0x7E, KP_COMMA, "NumpadComma")                                                        \
  KEY(0x90, AUDIOPREV, "MediaTrackPrevious")                                                \
  KEY(0x99, AUDIONEXT, "MediaTrackNext")                                                    \
  KEY(0x9C, KP_ENTER, "NumpadEnter")                                                        \
  KEY(0x9D, RCTRL, "ControlRight")                                                          \
  KEY(0xA0, AUDIOMUTE, "AudioVolumeMute")                                                   \
  KEY(0xA1, CALCULATOR, "LaunchApp2")                                                       \
  KEY(0xA2, AUDIOPLAY, "MediaPlayPause")                                                    \
  KEY(0xA4, AUDIOSTOP, "MediaStop")                                                         \
  KEY(0xAE, VOLUMEDOWN, "AudioVolumeDown")                                                  \
  KEY(0xB0, VOLUMEUP, "AudioVolumeUp")                                                      \
  KEY(0xB2, AC_HOME, "BrowserHome")                                                         \
  KEY(0xB5, KP_DIVIDE, "NumpadDivide")                                                      \
  KEY(0xB7, PRINTSCREEN, "PrintScreen")                                                     \
  KEY(0xB8, RALT, "AltRight")                                                               \
  KEY(0xC5, PAUSE, "Pause")                                                                 \
  KEY(0xC7, HOME, "Home")                                                                   \
  KEY(0xC8, UP, "ArrowUp")                                                                  \
  KEY(0xC9, PAGEUP, "PageUp")                                                               \
  KEY(0xCB, LEFT, "ArrowLeft")                                                              \
  KEY(0xCD, RIGHT, "ArrowRight")                                                            \
  KEY(0xCF, END, "End")                                                                     \
  KEY(0xD0, DOWN, "ArrowDown")                                                              \
  KEY(0xD1, PAGEDOWN, "PageDown")                                                           \
  KEY(0xD2, INSERT, "Insert")                                                               \
  KEY(0xD3, DELETE, "Delete")                                                               \
  KEY(0xDB, LGUI, "MetaLeft")                                                               \
  KEY(0xDC, RGUI, "MetaRight")                                                              \
  KEY(0xDD, APPLICATION, "ContextMenu")                                                     \
  KEY(0xDE, POWER, "Power")                                                                 \
  KEY(0xDF, SLEEP, "Sleep")                                                                 \
  KEY(0xE5, AC_SEARCH, "BrowserSearch")                                                     \
  KEY(0xE6, AC_BOOKMARKS, "BrowserFavorites")                                               \
  KEY(0xE7, AC_REFRESH, "BrowserRefresh")                                                   \
  KEY(0xE8, AC_STOP, "BrowserStop")                                                         \
  KEY(0xE9, AC_FORWARD, "BrowserForward")                                                   \
  KEY(0xEA, AC_BACK, "BrowserBack")                                                         \
  KEY(0xEB, COMPUTER, "LaunchApp1")                                                         \
  KEY(0xEC, MAIL, "LaunchMail")                                                             \
  KEY(0xED, MEDIASELECT, "LaunchMediaPlayer")                                               \
  KEY(0xF1, LANG2, "Lang2") /* Hanja */                                                     \
  KEY(0xF2, LANG1, "Lang1") /* Han/Yeong */
