#!/bin/sh
# An elevator whose user refused the prompt, as pkexec says it.
exit 126
