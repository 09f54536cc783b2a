#pragma once

#include <QList>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port where a connection is never made: a listening socket that accepts nothing,
// whose queue is full, so the system drops further connection requests. Returns the port, or
// 0 when no request stayed unanswered (the caller skips).
class BlackHolePort {
public:
    BlackHolePort() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) ||
            ::listen(m_listener, 0) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size))
            return;
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            m_fillers.append(fd);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), size);
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 300) == 0) { // this one hangs: so will the next
                m_port = ntohs(address.sin_port);
                return;
            }
        }
    }
    ~BlackHolePort() {
        for (int fd : m_fillers)
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};
