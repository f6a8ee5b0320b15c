// The clipboard's text as Windows programs see it.
#pragma once

// Writes CF_UNICODETEXT to stdout as UTF-8, byte for byte (CR LF stays CR LF); 3 when the
// clipboard holds no text, else 0.
int PrintClipboardText();
// Puts the UTF-8 text on the clipboard as CF_UNICODETEXT; 3 when the clipboard cannot be opened.
int SetClipboardText(const char* utf8);
