#pragma once
// The preview window: the runs of one print job in one window. With more than one run, a list on
// the left picks the run shown by the report's own title; the window's caption is the WindowTitle
// of the run shown. From here the person prints the run or saves it as a PDF file.

#include "reportengine/PageLayout.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace reportengine {

struct PreviewRun {
    QString title;    // the report's own title: the list, the suggested PDF name
    PagedDocument pages;
    QString caption;  // the window's caption while the run is shown; empty: the title
};

class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent = nullptr);
    void setDocument(const PagedDocument* document);
    void setZoom(double pixelsPerUnit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PagedDocument* m_doc = nullptr;
    double m_zoom = 96.0 / kUnitsPerInch;
};

class PreviewWindow : public QWidget {
public:
    explicit PreviewWindow(std::vector<PreviewRun> runs, QWidget* parent = nullptr);

    int runCount() const { return static_cast<int>(m_runs.size()); }
    int currentRun() const { return m_current; }
    void showRun(int index);
    const PreviewRun& run(int index) const { return m_runs.at(static_cast<std::size_t>(index)); }

    void printCurrent();
    void saveCurrentAsPdf();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitWidth();

    std::vector<PreviewRun> m_runs;
    int m_current = -1;
    QListWidget* m_list = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    QLabel* m_pages = nullptr;
};

}  // namespace reportengine
