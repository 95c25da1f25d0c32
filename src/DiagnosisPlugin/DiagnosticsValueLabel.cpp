// Value label: device texts are shown exactly as read, never interpreted, and can be copied.
#include "DiagnosticsValueLabel.h"

#include "DiagnosticsCommon.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace
{
QString tabTitle(const QWidget* page)
{
    const QWidget* stack = page->parentWidget();
    const auto* tabs = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    if (!tabs || !qobject_cast<const QStackedWidget*>(stack))
        return QString();
    const int index = tabs->indexOf(const_cast<QWidget*>(page));
    return index < 0 ? QString() : tabs->tabText(index);
}

void copy(const QString& value)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(value);
}
}

DiagnosticsValueLabel::DiagnosticsValueLabel(QWidget* parent) : QLabel(parent)
{
    // A device chooses its texts: as rich text, "<img src=...>" would make Qt load a file it names.
    setTextFormat(Qt::PlainText);
    // An IMEI or ICCID is there to be copied: selectable with the mouse, and after Tab with the keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DiagnosticsValueLabel::showMenu);
}

void DiagnosticsValueLabel::showAsTable()
{
    setWordWrap(false);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A platform without a fixed-pitch system font (offscreen) still has fontconfig's monospace family.
    if (!QFontInfo(fixed).fixedPitch()) {
        fixed.setFamily(QStringLiteral("monospace"));
        fixed.setStyleHint(QFont::TypeWriter);
    }
    setFont(fixed);
}

void DiagnosticsValueLabel::showMenu(const QPoint& at)
{
    QMenu* menu = createMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(at));
}

QMenu* DiagnosticsValueLabel::createMenu(QLabel* valueLabel)
{
    auto* menu = new QMenu(valueLabel);
    QAction* copyValue = menu->addAction(DiagnosticsCommon::translatedOr("IDS_DIAG_COPY", "Copy"));
    connect(copyValue, &QAction::triggered, valueLabel, [valueLabel]() {
        copy(valueLabel->hasSelectedText() ? valueLabel->selectedText() : valueLabel->text());
    });
    QAction* copyAll = menu->addAction(DiagnosticsCommon::translatedOr("IDS_DIAG_COPY_ALL", "Copy all"));
    connect(copyAll, &QAction::triggered, valueLabel, [valueLabel]() { copy(pageText(valueLabel->parentWidget())); });
    return menu;
}

QString DiagnosticsValueLabel::pageText(const QWidget* page)
{
    QString lines;
    if (!page)
        return lines;
    const QString title = tabTitle(page);
    if (!title.isEmpty())
        lines += title + QLatin1Char('\n');
    const auto* form = qobject_cast<const QFormLayout*>(page->layout());
    if (!form)
        return lines;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* nameItem = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* valueItem = form->itemAt(row, QFormLayout::FieldRole);
        const auto* name = qobject_cast<const QLabel*>(nameItem ? nameItem->widget() : nullptr);
        const auto* value = qobject_cast<const QLabel*>(valueItem ? valueItem->widget() : nullptr);
        if (name && value && !name->isHidden())
            lines += name->text() + QLatin1Char(' ') + value->text() + QLatin1Char('\n');
    }
    return lines;
}
