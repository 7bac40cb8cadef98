#!/usr/bin/env bash
# Where the edit-page host's picture is.
echo "Edit page in the page host: $PWD/page-host.png"
