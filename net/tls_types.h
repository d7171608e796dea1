#pragma once
// Internal to net/: the TLS stream under the WebSocket, per build. The console (on Linux and on
// Windows) uses OpenSSL through Asio's ssl::stream; the Windows agent uses the system's own TLS
// (Schannel, TAVELO_TLS_SCHANNEL) behind a stream with the same shape, so the connection, client
// and server code above it is shared.
#if defined(TAVELO_TLS_SCHANNEL)
#include "net/schannel_stream.h"

namespace tavelo::net {
using TlsContext = SchannelContext;
using TlsStream = SchannelStream;
}  // namespace tavelo::net
#else
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "net/detail.h"

namespace tavelo::net {
namespace ssl = asio::ssl;
using TlsContext = ssl::context;
using TlsStream = ssl::stream<Tcp::socket>;
}  // namespace tavelo::net
#endif
