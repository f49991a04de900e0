"""Login with the account certificate, and push token registration."""

from . import crypto, der
from .envelope import AUTH_PATH, SESSION_HEADER, ApiError, bad, encrypt_result, envelope_of, fail, json_response
from .routes import api

SERVER_VERSION = "stand-in"


@api("POST", AUTH_PATH, auth=False)
async def login(request, state):
    """POST /api/v3/auth: plain JSON {"certificate"}; answers the sealed session key."""
    envelope_of(request)  # raises what reading the body found wrong
    params = request["plain"]
    if set(params) != {"certificate"} or not isinstance(params["certificate"], str):
        raise bad("login body must be exactly {\"certificate\": text}")
    try:
        cert = crypto.unb64_url(params["certificate"])
    except crypto.CryptoError as exc:
        raise bad("certificate is not URL-safe Base64 with padding") from exc
    try:
        spki, tbs, signature = der.parse_certificate(cert)
        public_key = crypto.load_public_der(spki)
    except crypto.CryptoError as exc:
        raise bad("certificate does not parse: %s" % exc) from exc
    if not crypto.verify_sha256(public_key, signature, tbs):
        raise fail(401, "certificate signature does not verify")
    user = state.users.get(crypto.pk_hash(spki)) or state.add_user(spki)
    if state.config["check_session_header"] and request.headers.get(SESSION_HEADER) != user.user_id:
        raise ApiError(401, 401, "%s does not name the certificate's user" % SESSION_HEADER)

    fault = request.get("fault")
    kind = fault.kind if fault else ""
    session = state.new_session(user)
    account = state.users[state.identity(user.pk_hash)]
    seal_key = crypto.generate_key().public_key() if kind == "wrong_key" else public_key
    sealed, wrapped, iv = crypto.seal_parts(seal_key, session.session_key)
    result = {
        "errorCode": 0,
        "errorMessage": "",
        "KeyAndIv": crypto.b64_std(sealed),
        "TempKey": crypto.b64_std(wrapped),
        "TempIV": crypto.b64_std(iv),
        "UDID": session.udid,
        "encryptedResult": encrypt_result(session, {"contact_link": account.contact_link}, fault),
        "is_slave": user.is_slave or bool(user.linked_main),
        "name": account.name,
        "organisation": account.organisation,
        "position": account.position,
        "avatar": account.avatar,
    }
    if kind == "no_is_slave":
        del result["is_slave"]
    elif kind == "bad_is_slave":
        result["is_slave"] = "true"
    return json_response({"request": request.path, "result": result})


@api("POST", "/api/v3/push_tokens/", keys=("token", "applicationId", "platform", "isDebug"),
     carriage="json")
async def push_tokens(ctx):
    p = ctx.params
    token = p.str("token")
    for key in ("applicationId", "platform", "isDebug"):
        p.str(key)
    if not token:
        raise fail(400, "empty push token")
    device = ctx.state.users[ctx.device]
    if token not in device.push_tokens:
        device.push_tokens.append(token)
    return {"token": token}


@api("GET", "/api/version", auth=False)
async def version(request, state):
    """The reachability probe of the client's network monitor: plain JSON, no envelope."""
    return json_response({"version": SERVER_VERSION})
