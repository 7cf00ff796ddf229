// The application icon and the toolbar button pictures, drawn at run time.
#pragma once

#include <QIcon>

namespace ordinaut {

// A small line chart with black axes and a blue curve, a green arrow and a sheet of table
// lines, at 32 x 32 and 16 x 16.
QIcon AppIcon();
// The 16 x 15 picture of a toolbar command (open, zoom, axis setup, convert, about).
QIcon ToolbarIcon(int commandId);

}  // namespace ordinaut
