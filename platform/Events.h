// The events of the controls and components: std::function members named as the events are
// (OnClick, OnMouseMove, ...), empty by default, called with the object as Sender.
#pragma once

#include "platform/Input.h"

#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TMouseEvent =
    std::function<void(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, TShiftState Shift, int X, int Y)>;
