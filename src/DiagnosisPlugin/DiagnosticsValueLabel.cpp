// Value label: device texts are shown exactly as read, never interpreted, and can be copied.
#include "DiagnosticsValueLabel.h"

#include "DiagnosticsCommon.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>

namespace
{
// The title of the tab that holds the page, directly or inside a scroll area; empty outside a tab widget.
QString tabTitle(const QWidget* page)
{
    const QTabWidget* tabs = nullptr;
    for (const QWidget* above = page->parentWidget(); above && !tabs; above = above->parentWidget())
        tabs = qobject_cast<const QTabWidget*>(above);
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        const QWidget* tab = tabs->widget(i);
        if (tab == page || tab->isAncestorOf(page))
            return tabs->tabText(i);
    }
    return QString();
}

// The widget whose form holds the label: its page, however deep below the page the label sits.
const QWidget* pageOf(const QLabel* valueLabel)
{
    for (const QWidget* above = valueLabel->parentWidget(); above; above = above->parentWidget()) {
        const auto* form = qobject_cast<const QFormLayout*>(above->layout());
        if (form && form->indexOf(const_cast<QLabel*>(valueLabel)) >= 0)
            return above;
    }
    return valueLabel->parentWidget();
}

// Lets Tab reach the value labels below root from the first Tab or Backtab pressed in it on. A label
// that can take the focus lays its text out through a text document of its own, which makes every
// text it is given cost about five times a plain label's; most dialogs never see a Tab.
class KeyboardReach : public QObject
{
public:
    explicit KeyboardReach(QWidget* root) : QObject(root), m_pRoot(root) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_pRoot)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* widget = static_cast<QWidget*>(watched);
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (widget == m_pRoot || m_pRoot->isAncestorOf(widget))) {
            // Before the key moves the focus, so that it can move to a value.
            const QList<DiagnosticsValueLabel*> labels = m_pRoot->findChildren<DiagnosticsValueLabel*>();
            for (DiagnosticsValueLabel* label : labels) {
                if (!(label->focusPolicy() & Qt::TabFocus))
                    label->setFocusPolicy(Qt::StrongFocus);
            }
            qApp->removeEventFilter(this);
            m_pRoot = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_pRoot;
};

void copy(const QString& value)
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(value);
}
}

DiagnosticsValueLabel::DiagnosticsValueLabel(QWidget* parent) : QLabel(parent)
{
    // A device chooses its texts: as rich text, "<img src=...>" would make Qt load a file it names.
    setTextFormat(Qt::PlainText);
    // An IMEI or ICCID is there to be copied: selectable with the mouse, and after Tab with the keyboard
    // (see event() and offerKeyboard()).
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DiagnosticsValueLabel::showMenu);
    alignByLayout();
}

void DiagnosticsValueLabel::offerKeyboard(QWidget* root)
{
    if (root)
        new KeyboardReach(root);
}

void DiagnosticsValueLabel::alignByLayout()
{
    // Each value would otherwise follow its own text's direction: right to left, Latin values went to
    // the far edge while Arabic ones stayed by their labels. Every value starts where the layout starts.
    const Qt::Alignment side = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(Qt::AlignAbsolute | side | Qt::AlignVCenter);
}

bool DiagnosticsValueLabel::event(QEvent* event)
{
    // A selectable label keeps a text document of its own, which makes every text it is given cost many
    // times a plain label's; most values are never selected. So a value becomes selectable when a person
    // reaches it, with the mouse or with Tab, before the event that reached it is handled.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::FocusIn) && !textInteractionFlags().testFlag(Qt::TextSelectableByMouse)) {
        const Qt::FocusPolicy focus = focusPolicy();
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Selectable by keyboard, QLabel takes the focus on a click only; Tab still reaches it once it did.
        if (focus & Qt::TabFocus)
            setFocusPolicy(Qt::StrongFocus);
    }
    return QLabel::event(event);
}

void DiagnosticsValueLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        alignByLayout();
}

void DiagnosticsValueLabel::setValue(QLabel* label, const QString& report, const QString& shown)
{
    auto* value = qobject_cast<DiagnosticsValueLabel*>(label);
    if (!value) {
        label->setText(shown);
        return;
    }
    value->m_strReport = report;
    value->m_strShown = value->m_bTable ? evenLines(shown) : shown;
    value->setText(value->m_strShown);
}

QString DiagnosticsValueLabel::evenLines(const QString& table)
{
    QStringList lines = table.split(QLatin1Char('\n'));
    // The report leads a table with a line feed to put it under its label; on screen the form already
    // puts it there, and that line would stand empty above the header.
    if (lines.size() > 1 && lines.first().isEmpty())
        lines.removeFirst();
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, int(line.size()));
    // Qt aligns a line without its trailing spaces; a left-to-right mark after them keeps them counted.
    for (QString& line : lines) {
        if (!line.isEmpty())
            line = line.leftJustified(widest, QLatin1Char(' ')) + QChar(0x200E);
    }
    return lines.join(QLatin1Char('\n'));
}

QString DiagnosticsValueLabel::reportText(const QLabel* label)
{
    const auto* value = qobject_cast<const DiagnosticsValueLabel*>(label);
    if (value && value->text() == value->m_strShown)
        return value->m_strReport;
    return label->text();
}

void DiagnosticsValueLabel::showAsTable()
{
    m_bTable = true;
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
        copy(valueLabel->hasSelectedText() ? valueLabel->selectedText() : reportText(valueLabel));
    });
    QAction* copyAll = menu->addAction(DiagnosticsCommon::translatedOr("IDS_DIAG_COPY_ALL", "Copy all"));
    connect(copyAll, &QAction::triggered, valueLabel, [valueLabel]() { copy(pageText(pageOf(valueLabel))); });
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
            lines += name->text() + QLatin1Char(' ') + reportText(value) + QLatin1Char('\n');
    }
    return lines;
}
