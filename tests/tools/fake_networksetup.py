#!/usr/bin/python3
"""A stand-in for macOS's networksetup, for tests: the proxy settings of the network services live
in the JSON file named by FAKE_NETWORKSETUP_STATE, and every call is appended to its "calls".

State: {"services": [{"name", "disabled", "url", "auto", "secure"}], "failing": [command, ...],
"calls": [[argument, ...], ...]}. A command listed in "failing" prints an error and exits 1."""

import json
import os
import sys


def main():
    path = os.environ["FAKE_NETWORKSETUP_STATE"]
    with open(path, encoding="utf-8") as file:
        state = json.load(file)
    arguments = sys.argv[1:]
    state.setdefault("calls", []).append(arguments)
    code = run(state, arguments)
    with open(path, "w", encoding="utf-8") as file:
        json.dump(state, file)
    return code


def run(state, arguments):
    if not arguments:
        return 1
    command = arguments[0]
    if command in state.get("failing", []):
        print("** Error: The operation couldn't be completed.")
        return 1
    if command == "-listallnetworkservices":
        print("An asterisk (*) denotes that a network service is disabled.")
        for service in state["services"]:
            print(("*" if service.get("disabled") else "") + service["name"])
        return 0
    service = next((s for s in state["services"] if len(arguments) > 1 and s["name"] == arguments[1]), None)
    if service is None:
        print("** Error: The parameters were not valid.")
        return 4
    if command == "-getautoproxyurl":
        print("URL: " + (service.get("url") or "(null)"))
        print("Enabled: " + ("Yes" if service.get("auto") else "No"))
    elif command == "-getsecurewebproxy":
        print("Enabled: " + ("Yes" if service.get("secure") else "No"))
        print("Server: proxy.example" if service.get("secure") else "Server: ")
        print("Port: 8443" if service.get("secure") else "Port: 0")
        print("Authenticated Proxy Enabled: 0")
    elif command == "-setautoproxyurl" and len(arguments) == 3:
        # networksetup turns the auto-config on when it sets its address.
        service["url"] = arguments[2]
        service["auto"] = True
    elif command == "-setautoproxystate" and len(arguments) == 3 and arguments[2] in ("on", "off"):
        service["auto"] = arguments[2] == "on"
    else:
        print("** Error: The parameters were not valid.")
        return 4
    return 0


if __name__ == "__main__":
    sys.exit(main())
