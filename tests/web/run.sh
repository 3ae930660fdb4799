#!/usr/bin/env bash
# The web edition's end-to-end test, as CI runs it: builds build-web/
# (scripts/web.sh), installs puppeteer-core as package-lock.json pins it into
# tests/web/node_modules (it never downloads a browser), and drives Debian's
# headless Chromium over the page. Screenshots land in build-web/.obj/e2e/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh webtest
scripts/web.sh --build-only
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
exec node tests/web/web_e2e.js build-web build-web/.obj/e2e
