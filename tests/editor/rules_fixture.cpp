#include "rules_fixture.h"

#include "editor/entry_rules.h"
#include "editor/interlocks.h"
#include "editor/pages.h"

#include <QHBoxLayout>
#include <QTest>

namespace morvel::test {

ControlTree::ControlTree()
    : window_(std::make_unique<QWidget>())
{
    window_->setObjectName("GlownaF");
    // The five pages side by side, so that every control is visible and can take the focus.
    auto* pages = new QHBoxLayout(window_.get());
    for (QWidget* page : {BuildBasicPage(controls_), BuildNumbersPage(controls_), BuildInputsPage(controls_),
                          BuildSpecialPage(controls_), BuildOutputsPage(controls_)})
        pages->addWidget(page);
}

ControlTree::~ControlTree() = default;

void ControlTree::WireUp()
{
    FillSmsCentres(controls_.SmsCentres());
    ConnectInterlocks(controls_);
    InstallEntryRules(controls_, *window_, boxes);
}

bool ControlTree::ShowActive()
{
    window_->show();
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
}

} // namespace morvel::test
