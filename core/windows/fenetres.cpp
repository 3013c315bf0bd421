/*
 * Switches a frame's direct child controls on or off, recolouring drawn lines where other controls
 * are disabled.
 */
#include "core/windows/fenetres.h"

#include <QFrame>
#include <QPalette>

namespace {

// A QLabel is a QFrame too, so the shape has to be tested as well as the class.
bool EstUneLigne(const QWidget *controle)
{
    const auto *ligne = qobject_cast<const QFrame *>(controle);
    return ligne && (ligne->frameShape() == QFrame::HLine || ligne->frameShape() == QFrame::VLine);
}

} // namespace

void ActiverControlesDuCadre(QWidget *cadre, bool actif)
{
    if (!cadre)
        return;
    const QList<QWidget *> controles =
        cadre->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *controle : controles) {
        if (EstUneLigne(controle)) {
            QPalette palette = controle->palette();
            palette.setColor(QPalette::WindowText, actif ? QColor(0, 0, 0) : QColor(128, 128, 128));
            controle->setPalette(palette);
        } else {
            controle->setEnabled(actif);
        }
    }
}
