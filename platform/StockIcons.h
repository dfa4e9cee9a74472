#pragma once

#include <QIcon>

namespace almanova {

// Pictures more than one window shows, drawn as vector shapes so they are sharp at every scale.
QIcon SaveIcon(); // save: a disk

} // namespace almanova
