#pragma once
// The record window's raw points panel: a pole's points and word-pair points for each of the eight
// poles, shown over the scale boxes while the person types raw points. The checks and the
// conversion behind its Score command are in scoring/RawPointsPanel.

#include "platform/widgets/BoundControls.h"
#include "session/PersonRecord.h"

#include <QGroupBox>
#include <functional>

class QLabel;

namespace entry {

class RawPointsFrame : public QGroupBox {
    Q_OBJECT
public:
    // `makeBox` creates the bound box of a field; the frame lays it out.
    RawPointsFrame(const std::function<widgets::BoundBox*(session::Field)>& makeBox, QWidget* parent = nullptr);

    // The word-pair boxes and their header, shown when the UseWP setting is 1 (never for PCI).
    void setWordPairsShown(bool shown);

private:
    QLabel* m_header[2] = {};
    widgets::BoundBox* m_wordPairs[8] = {};
};

}  // namespace entry
