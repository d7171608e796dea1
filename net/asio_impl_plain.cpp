// The one translation unit that compiles Asio and Beast where TLS comes from the system rather
// than OpenSSL (the Windows build): no Asio SSL part.
#include <boost/asio/impl/src.hpp>
#include <boost/beast/src.hpp>
