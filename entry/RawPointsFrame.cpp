/*
 * Builds the group box for the raw points: a grid with one row per scale, its two poles in a left
 * and a right half with a vertical line between them. The boxes come from the caller's makeBox,
 * and the frame keeps the word-pair boxes and the headers so that setWordPairsShown can switch
 * both together.
 */
#include "entry/RawPointsFrame.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace entry {

namespace {

const char* const kPoles = "EISNTFJP";  // record order

QString header(bool wordPairs) { return wordPairs ? QStringLiteral("Score  WP") : QStringLiteral("Score"); }

}  // namespace

RawPointsFrame::RawPointsFrame(const std::function<widgets::BoundBox*(session::Field)>& makeBox, QWidget* parent)
    : QGroupBox(QStringLiteral("Raw Points"), parent)
{
    setObjectName(QStringLiteral("fraRawPoints"));
    setAutoFillBackground(true);
    auto* r = new QGridLayout(this);
    r->setVerticalSpacing(3);
    for (int half = 0; half < 2; ++half) {
        m_header[half] = new QLabel(header(true), this);
        m_header[half]->setObjectName(half == 0 ? QStringLiteral("Label21") : QStringLiteral("Label22"));
        r->addWidget(m_header[half], 0, half == 0 ? 1 : 5, 1, 2);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    r->addWidget(line, 0, 3, 5, 1);
    for (int s = 0; s < 4; ++s) {
        for (int half = 0; half < 2; ++half) {
            // Row s holds poles 2 * s and 2 * s + 1: s = 1 gives 2 and 3, S on the left and N on
            // the right.
            const int pole = 2 * s + half;
            const int col = half == 0 ? 0 : 4;
            r->addWidget(new QLabel(QString(QLatin1Char(kPoles[pole])), this), s + 1, col);
            widgets::BoundBox* points = makeBox(session::rawField(pole));
            m_wordPairs[pole] = makeBox(session::rawDiscrepField(pole));
            points->setFixedWidth(36);
            m_wordPairs[pole]->setFixedWidth(36);
            // Adding a box to this layout also makes the frame its parent, whoever created it.
            r->addWidget(points, s + 1, col + 1);
            r->addWidget(m_wordPairs[pole], s + 1, col + 2);
        }
    }
}

void RawPointsFrame::setWordPairsShown(bool shown)
{
    for (widgets::BoundBox* box : m_wordPairs)
        box->setVisible(shown);
    for (QLabel* l : m_header)
        l->setText(header(shown));
}

}  // namespace entry
