#pragma once
// Key filters of text boxes, in the manner of the classic KeyPress handler that may change or
// cancel the character typed. The filter calls a function with the character code; a code that
// comes back 0 drops the key, another code replaces the character. The program's filters
// (FiltrerToucheDecimale and the like, each void(int16_t &)) are used as they are:
//
//   installKeyFilter(txtBloc(0), FiltrerToucheDecimale);
//   installKeyFilter(txtMesures(0), [this](int16_t &code) { if (OutilCourant <= 2)
//                                                              FiltrerToucheDecimale(code); });
//
// Keys without text (arrows, Delete, function keys) pass untouched, and so do Tab, Shift+Tab,
// Esc and Ctrl combinations (copy, paste, select all: control characters other than Backspace
// and Enter). Backspace (8), Enter (13) and printable characters go through the function; the
// code of a character is its UTF-16 value.
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace uikit {

using KeyFunction = std::function<void(int16_t &code)>;

// The filter lives as a child of the widget; installing another one replaces it.
QObject *installKeyFilter(QWidget *edit, KeyFunction function);

} // namespace uikit
