// A tab's page that needs more room than the dialog, bounded by the screen, can give it: it moves into
// a scroll area of its own instead of pushing the dialog past the screen or squeezing its rows. A page
// with room enough stays the tab's own widget.
#ifndef DIAGNOSTICSPAGESCROLL_H
#define DIAGNOSTICSPAGESCROLL_H

class QScrollArea;
class QTabWidget;
class QWidget;

class DiagnosticsPageScroll
{
public:
    // Looks at the page of the tab at index once the events now pending were handled (its new rows laid
    // out), and puts it into a scroll area if it needs more than the tab gives it. The tab keeps its
    // index, title and place in front; no signal of the tab widget is emitted for the move.
    static void scrollIfNeeded(QTabWidget* tabs, int index);
    // The same without the look: the caller knows the page needs more.
    static void scroll(QTabWidget* tabs, int index);
    // The page of the tab at index: the page its scroll area holds, or the tab's widget itself.
    static QWidget* page(const QTabWidget* tabs, int index);

private:
    static void moveLater(QTabWidget* tabs, int index, bool onlyIfNeeded);
    static bool needsMoreRoom(const QWidget* page, const QWidget* area);
    static QScrollArea* wrap(QWidget* page);
};

#endif
