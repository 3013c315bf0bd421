/*
 * Turns picture names into icons, pixmaps and pointers drawn from SVG resources; all three look
 * the name up through picturePath(), whose empty path for an unknown name becomes a null icon, a
 * null pixmap or the arrow pointer.
 */
#include "ui_kit/pictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The resource is compiled into this static library; registering it by hand keeps it from being
// dropped by the linker when nothing else refers to it.
static void registerPictures()
{
    // The static's initialiser runs once, on the first call. Q_INIT_RESOURCE must not be used
    // inside a namespace, so this function stays outside uikit.
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace uikit {

namespace {
const QString Folder = QStringLiteral(":/ui_kit/pictures/");
constexpr int NativeSide = 32;
} // namespace

QString picturePath(const QString &name)
{
    registerPictures();
    const QString path = Folder + name + QStringLiteral(".svg");
    return !name.isEmpty() && QFile::exists(path) ? path : QString();
}

QStringList pictureNames()
{
    registerPictures();
    QStringList names;
    for (const QString &file : QDir(Folder).entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        // Drops the four characters of ".svg", so "go.svg" gives "go".
        names << file.chopped(4);
    }
    names.sort();
    return names;
}

QIcon icon(const QString &name)
{
    const QString path = picturePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QPixmap pixmap(const QString &name, QSize size)
{
    const QString path = picturePath(name);
    if (path.isEmpty()) {
        return QPixmap();
    }
    // True when either side is zero or negative, as in the default QSize() of -1 x -1.
    if (size.isEmpty()) {
        size = QSize(NativeSide, NativeSide);
    }
    QSvgRenderer renderer(path);
    QPixmap result(size);
    // A new pixmap's pixels are uninitialised, so clear them before drawing.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter);
    return result;
}

QCursor cursor(const QString &name, int hotX, int hotY)
{
    const QPixmap picture = pixmap(name);
    if (picture.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(picture, hotX < 0 ? NativeSide / 2 : hotX, hotY < 0 ? NativeSide / 2 : hotY);
}

} // namespace uikit
