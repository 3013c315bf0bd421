#pragma once
// The fonts of the windows. The layouts were drawn for "Arial"; fontconfig resolves that name to
// Liberation Sans, which has the same metrics, so text widths match the layouts.
#include <QFont>

namespace uikit {

// "Arial" at a size in points (9 in the windows' designs), regular or bold.
QFont programFont(double pointSize = 9, bool bold = false);

} // namespace uikit
