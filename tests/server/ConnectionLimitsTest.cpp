// A local program holding many idle connections open must not stop the stand-in service from
// answering everyone else.
#include "support/ServiceTestBase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace murvo::test {
namespace {

class ConnectionLimitsTest : public ServiceTest {};

int connectIdle(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(ConnectionLimitsTest, ThreeHundredIdleSocketsLeaveThePingAnswered) {
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = connectIdle(harness().port());
        if (fd >= 0) idle.push_back(fd);
    }
    EXPECT_EQ(idle.size(), 300u);

    // A generous bound: with every worker held by an idle socket the ping got no answer at all.
    httplib::Client client("127.0.0.1", harness().port());
    client.set_connection_timeout(15, 0);
    client.set_read_timeout(15, 0);
    const auto res = client.Post("/api/v1/ping", R"({"product":"voice","device":"limits","version":"0"})", "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);

    // The idle connections are closed by the service after a while, not kept for ever.
    char byte = 0;
    timeval wait{15, 0};
    ::setsockopt(idle.front(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    EXPECT_EQ(::recv(idle.front(), &byte, 1, 0), 0) << "the idle connection was not closed";
    for (const int fd : idle) ::close(fd);
}

}  // namespace
}  // namespace murvo::test
