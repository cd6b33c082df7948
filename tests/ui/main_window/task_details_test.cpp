#include "ui/main_window/task_details.h"

#include <gtest/gtest.h>

namespace tollivar::ui {

using namespace Qt::StringLiterals;

namespace {

RowSource failedTask()
{
    RowSource source;
    source.record.strOriURL = u"https://anna:geheim@site.example/watch?v=1"_s;
    source.record.strDownloadUrl = u"https://media.example/clip.mp4"_s;
    source.record.strReferer = u"https://anna:geheim@site.example/"_s;
    source.record.strCookies = u"session=geheim; theme=geheim"_s;
    source.record.strAgent = u"Browser/1.0"_s;
    source.record.dwDownloadSize = 1'000;
    source.state = tasks::TaskState::Failed;
    source.failedStage = tasks::TaskState::Downloading;
    source.retryCount = 3;
    return source;
}

QString detailsOf(const RowSource &source)
{
    return taskDetails(
        source, [](const QString &id) { return id; },
        QDateTime(QDate(2026, 11, 21), QTime(7, 30), Qt::UTC));
}

} // namespace

TEST(TaskDetails, tellWhatWasAskedForAndHowItEnded)
{
    const QStringList lines = detailsOf(failedTask()).split(u'\n');
    EXPECT_TRUE(lines.contains(u"Time: 2026-11-21T07:30:00Z"_s));
    EXPECT_TRUE(lines.contains(u"Media address: https://media.example/clip.mp4"_s));
    EXPECT_TRUE(lines.contains(u"Retries: 3"_s));
    EXPECT_TRUE(lines.contains(u"Downloaded: 1000 of unknown bytes"_s));
    EXPECT_TRUE(lines.contains(u"Agent: Browser/1.0"_s));
    EXPECT_FALSE(lines.filter(u"Status: "_s).isEmpty());
}

TEST(TaskDetails, holdNoPasswordAndNoCookiesValue)
{
    const QString details = detailsOf(failedTask());
    EXPECT_FALSE(details.contains(u"geheim"_s)) << details.toStdString();
    EXPECT_TRUE(details.contains(u"Address: https://site.example/watch?v=1\n"_s));
    EXPECT_TRUE(details.contains(u"Cookies: session=(withheld); theme=(withheld)\n"_s));
}

TEST(TaskDetails, aPasswordInAnAddressThatCannotBeReadIsLeftOutToo)
{
    RowSource source = failedTask();
    source.record.strDownloadUrl = u"http://anna:geheim@[bad/x"_s;
    EXPECT_FALSE(detailsOf(source).contains(u"geheim"_s));
}

TEST(TaskDetails, aValueFromOutsideMakesNoLineOfItsOwn)
{
    RowSource source = failedTask();
    source.record.strAgent = u"a\nStatus: forged"_s;
    EXPECT_TRUE(detailsOf(source).contains(u"Agent: a Status: forged\n"_s));
}

} // namespace tollivar::ui
