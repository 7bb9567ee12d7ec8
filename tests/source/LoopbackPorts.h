#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

// A port of 127.0.0.1 held while this lives. A refusing port turns every connection away;
// an unanswered one listens with its queue filled, so that a new connection is never
// completed and the client waits until it gives up.
class LoopbackPort {
public:
    enum class Kind { Refusing, Unanswered };

    explicit LoopbackPort(Kind kind) : socket_(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (kind == Kind::Unanswered) {
            listen(socket_, 0);
            for (int filler = 0; filler < 3; ++filler) {
                fillers_.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
                connect(fillers_.back(), reinterpret_cast<sockaddr*>(&address), length);
            }
        }
    }
    ~LoopbackPort()
    {
        for (int filler : fillers_)
            close(filler);
        close(socket_);
    }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int socket_;
    int port_ = 0;
    std::vector<int> fillers_;
};
