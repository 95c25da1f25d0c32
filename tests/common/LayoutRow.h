// A layout's items as names, in order: widgets by object name, spacings as "spacing <width>", so a
// button row compares as one list.
#ifndef LAYOUTROW_H
#define LAYOUTROW_H

#include <QStringList>

class QLayout;

namespace LayoutRow
{
QStringList names(QLayout* layout);
}

#endif
