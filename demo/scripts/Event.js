// Start-up script of the demo game, run after init.js: the demo defines no global events.
