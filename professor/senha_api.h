#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "net/http_server.h"
#include "professor/senha.h"

namespace tavelo::professor {

// Stores a new release password and returns an error text, or empty on success.
using DefinirSenha = std::function<std::string(std::string_view password)>;

constexpr std::size_t kSenhaBodyLimit = 4096;

// "/api/senha": reports whether a password is stored; a POST sets a new one.
net::HttpResponse apiSenha(const net::HttpRequest& request, const SenhaStore& store, const DefinirSenha& definir);

}  // namespace tavelo::professor
