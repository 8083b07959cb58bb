/*
 * Lays out two back buttons, a caption and two forward buttons in one row, and runs every command
 * through move(). A click and the public first(), previous(), next() and last() share that path:
 * the question before the move, the step in the record set, the reload, then the signal. The
 * caption's minimum width follows from its text, its font and the keep-whole setting, so a change
 * to one of these ends in fitCaption().
 */
#include "platform/widgets/RecordNavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace widgets {

RecordNavigator::RecordNavigator(const QString& name, DataControl* data, QWidget* parent)
    : QWidget(parent), m_data(data)
{
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto button = [this, row](const QString& objectName, QStyle::StandardPixmap icon, const QString& tip,
                              Action a) {
        auto* b = new QToolButton(this);
        b->setObjectName(objectName);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(false);
        b->setMinimumWidth(b->iconSize().width() + 2);
        // `a` is captured by value because the click comes long after the constructor's lambda has
        // returned.
        connect(b, &QToolButton::clicked, this, [this, a] { move(a); });
        row->addWidget(b);
        m_buttons.append(b);
        return b;
    };
    button(QStringLiteral("navFirst"), QStyle::SP_MediaSkipBackward, tr("First"), Action::MoveFirst);
    button(QStringLiteral("navPrevious"), QStyle::SP_MediaSeekBackward, tr("Previous"), Action::MovePrevious);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("navCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_caption, 1);
    button(QStringLiteral("navNext"), QStyle::SP_MediaSeekForward, tr("Next"), Action::MoveNext);
    button(QStringLiteral("navLast"), QStyle::SP_MediaSkipForward, tr("Last"), Action::MoveLast);
}

QString RecordNavigator::caption() const { return m_caption->text(); }

void RecordNavigator::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    fitCaption();
}

void RecordNavigator::setIconSize(const QSize& size)
{
    for (QToolButton* b : m_buttons) {
        b->setIconSize(size);
        b->setMinimumWidth(size.width() + 2);
    }
}

void RecordNavigator::setCaptionKeptWhole(bool whole)
{
    m_captionKeptWhole = whole;
    fitCaption();
}

void RecordNavigator::fitCaption()
{
    // The label is null until the constructor has made it.
    if (!m_caption)
        return;
    if (!m_captionKeptWhole) {
        m_caption->setMinimumWidth(0);
        return;
    }
    // Text 80 pixels wide with a frame of 1 and a margin of 0 gives 80 + 2 * (1 + 0) + 2 = 84.
    m_caption->setMinimumWidth(m_caption->fontMetrics().horizontalAdvance(m_caption->text())
                               + 2 * (m_caption->frameWidth() + m_caption->margin()) + 2);
}

void RecordNavigator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitCaption();
    QWidget::changeEvent(event);
}

void RecordNavigator::move(Action a)
{
    // With no question set the move goes ahead. An empty record set is tested only after the
    // question.
    if (m_beforeMove && !m_beforeMove())
        return;
    db::RecordSet& rs = m_data->recordSet();
    if (rs.count() == 0)
        return;
    switch (a) {
    case Action::MoveFirst: rs.moveFirst(); break;
    case Action::MoveLast: rs.moveLast(); break;
    // Stops at the ends rather than leaving the set.
    case Action::MovePrevious:
        if (!rs.movePrevious())
            rs.moveFirst();
        break;
    case Action::MoveNext:
        if (!rs.moveNext())
            rs.moveLast();
        break;
    }
    // The reload comes before the signal so that its receivers find the boxes already showing the
    // current record. Both also happen when the move stayed at an end.
    m_data->reload();
    emit action(a);
}

}  // namespace widgets
