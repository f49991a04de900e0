#include "ManagerTestCase.h"

#include <QCoreApplication>
#include <QTest>

using dwel::network::HttpRequestManager;
using dwel::network::RetryRequestQueue;

void ManagerTestCase::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void ManagerTestCase::init()
{
    m_server.reset();
    m_queue = std::make_unique<RetryRequestQueue>();
    m_queue->setFailDelay(50);
    m_manager = std::make_unique<HttpRequestManager>();
    m_manager->setQueue(m_queue.get());
    m_manager->setOnline(true);
    m_manager->setReady(true);
}

void ManagerTestCase::cleanup()
{
    m_queue->clean();
    m_manager.reset();
    m_queue.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
