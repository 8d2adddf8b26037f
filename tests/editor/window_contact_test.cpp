// "Help / Troubleshooting Guide / Contact with support" on the real window: the mail link first,
// and what the mail would hold when the desktop has no mail program for it.
#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

// The link as the desktop gets it, restated: the subject ends in six blanks.
const QByteArray kMailLink = "mailto:support@morvel.example?subject=Uwagi%20do%20programu%20Telvor%20%20%20%20%20%20";

class WindowContact : public ::testing::Test {
protected:
    WindowContact()
    {
        w.window->UseLinkOpener([this](const QUrl& link) {
            handed << link.toEncoded();
            return desktopOpensIt;
        });
    }
    void ChooseContactWithSupport()
    {
        w.window->findChild<QAction*>(QStringLiteral("Kotaktzdziaemtechnicznym1"))->trigger();
    }
    QDialog* Box() const { return w.window->findChild<QDialog*>(QStringLiteral("SupportContact")); }

    WindowUnderTest w;
    bool desktopOpensIt = true;
    QList<QByteArray> handed;
};

TEST_F(WindowContact, TheMailProgramGetsTheLinkAndNothingElseShows)
{
    ChooseContactWithSupport();
    EXPECT_EQ(handed, QList<QByteArray>{kMailLink});
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(w.boxes.shown.empty());
}

TEST_F(WindowContact, WithoutAMailProgramABoxShowsTheAddressSubjectAndTextToCopy)
{
    desktopOpensIt = false;
    ChooseContactWithSupport();
    EXPECT_EQ(handed, QList<QByteArray>{kMailLink}); // tried first
    QDialog* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Contact with support"));
    const QString message = box->findChild<QPlainTextEdit*>(QStringLiteral("SupportMessage"))->toPlainText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("To: support@morvel.example\nSubject: Uwagi do programu Telvor      \n\n"
                                                  "Program: Morvel Loader ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\nSystem: "))) << message.toStdString();

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("CopySupportMessage")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), message);

    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("CloseSupportContact")), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
}

} // namespace
} // namespace morvel::window_test
