// An icon whose pictures are made when one of them is first asked for: a program holds many
// icons of several sizes, of which few are ever drawn.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <functional>

// Until a picture is asked for, the icon answers Sizes as its sizes (normal mode, off state) and
// is null only without them; from the first picture, everything goes to the icon Make returns,
// made once, so the choice and scaling of pictures are Qt's own.
QIcon LazyIcon(QList<QSize> Sizes, std::function<QIcon()> Make);

// As above, and the pictures of the sizes Picture gives (asked for in the normal mode and off
// state at one device pixel per pixel) come from Picture each time, made and kept by nobody but
// the caller, without the icon being made: an icon whose pictures are asked for once (a window
// icon is handed to the window system at each showing) then holds no pictures. Picture answers
// null for a size it does not give.
QIcon LazyIcon(QList<QSize> Sizes, std::function<QIcon()> Make,
               std::function<QPixmap(const QSize &)> Picture);
