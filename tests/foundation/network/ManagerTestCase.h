#pragma once

#include "support/HttpTestServer.h"

#include "foundation/network/HttpRequestManager.h"
#include "foundation/network/RetryRequestQueue.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// Base of the test objects that send through a real HttpRequestManager: the local HTTP
// server and a scratch folder for the whole program, and per test function a fresh
// RetryRequestQueue (50 ms fail delay) and an online, ready manager sending through it.
// QtTest finds these initTestCase, init and cleanup slots on the derived test object.
class ManagerTestCase : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<dwel::network::RetryRequestQueue> m_queue;
    std::unique_ptr<dwel::network::HttpRequestManager> m_manager;
};
