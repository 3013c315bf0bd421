#pragma once
// The program's pictures: small SVG drawings of our own in the resource ui_kit/resources,
// each named after its role (":/ui_kit/pictures/<name>.svg").
//
//   tools of the work area   tool_move, tool_rotate, tool_stretch, tool_measure, tool_split,
//                            tool_first_point
//   pointers                 cursor_move, cursor_rotate, cursor_stretch, cursor_measure,
//                            cursor_split, cursor_first_point, cursor_select_toggle (Ctrl held),
//                            cursor_pick (over the preview); drag icons drag_profile (preview and
//                            add-point button), drag_selection (work area)
//   entry and exit styles    entry_bottom_0..2, exit_bottom_0..2, entry_top_0..2, exit_top_0..2
//                            (home of the wire at the bottom or at the top of the travel)
//   cut tab and wire panel   cut_bottom, cut_top, home_y_bottom, home_y_top, home_x, go, stop,
//                            heat_on, heat_off, heat, speed, kerf, jog_speed, simulate,
//                            simulation_stop, close_light, close_dark, arrow_n .. arrow_nw
//   main window buttons      info_normal, info_expert, enlarge, shrink, new_project, open_file,
//                            save, save_as, machine_settings, refresh, usb_refresh,
//                            import_profile, delete_file, import_image, mirror, reverse,
//                            show_direction, show_points, alternate_colours, zoom_block, zoom_info
//   library tree             tree_library, folder_closed, folder_open, file_profile
//   other windows            padlock_closed, padlock_open, select_area, vectoriser, splash
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace uikit {

// Path of a picture in the resource; empty when there is no picture of that name.
QString picturePath(const QString &name);
// Every picture name, sorted.
QStringList pictureNames();

QIcon icon(const QString &name);
// Rendered at size (the drawing's own 32 x 32 when size is empty); a null pixmap for an unknown
// name.
QPixmap pixmap(const QString &name, QSize size = QSize());
// A pointer of 32 x 32 pixels with its hot spot at (hotX, hotY), the centre by default; the
// arrow pointer for an unknown name.
QCursor cursor(const QString &name, int hotX = -1, int hotY = -1);

} // namespace uikit
