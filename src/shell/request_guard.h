// Keeps other web pages away from the loopback server. Any page in the
// user's ordinary browser can send requests to 127.0.0.1:PORT, and DNS
// rebinding gets around a loopback-only bind; so the Host must name this
// server, and a state-changing request that carries an Origin must come
// from one of this server's own pages.
#pragma once

#include <httplib.h>

// False when the request must be answered 403.
bool loopbackRequestAllowed(const httplib::Request& req, int port);
