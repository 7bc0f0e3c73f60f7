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
