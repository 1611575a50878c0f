// The page's side of `index.html#stage=CODE` (see stage_from_link.cpp).
mergeInto(LibraryManager.library, {
  cageweb_stage_code: function(longest) {
    // Another stage link in the address bar of this page starts the game afresh on it.
    addEventListener('hashchange', () => location.reload());
    const match = /^#(?:.*&)?stage=([^&]*)/.exec(location.hash);
    if (!match) return 0;
    const code = match[1].slice(0, longest + 1);
    const size = lengthBytesUTF8(code) + 1;
    const copy = _malloc(size);
    stringToUTF8(code, copy, size);
    return copy;
  },
  // The column of `&from=N` beside the stage (the editor's Play from there), or -1.
  cageweb_stage_from_column: function() {
    const match = /^#(?:.*&)?from=(\d{1,3})(?:&|$)/.exec(location.hash);
    return match ? Number(match[1]) : -1;
  },
  // The game plays the four stages as ever.
  cageweb_say_link_damaged: function(why) {
    _cageweb_say_on_page('This stage link is damaged (' + UTF8ToString(why) +
        '). Press Enter to choose one of the four stages instead.', '#5a1d1d');
  },
  cageweb_say_link_damaged__deps: ['cageweb_say_on_page'],
  // What the run from a column starts with, said the same way.
  cageweb_say_from_column: function(what) {
    _cageweb_say_on_page(UTF8ToString(what), '#1f3b57');
  },
  cageweb_say_from_column__deps: ['cageweb_say_on_page'],
  // A line at the top of the page, as text; it fades after a while.
  cageweb_say_on_page: function(text, background) {
    const notice = document.createElement('div');
    notice.id = background === '#5a1d1d' ? 'stage-link-damaged' : 'stage-link-from';
    notice.setAttribute('role', 'alert');
    notice.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:10px 16px;' +
        'background:' + background + ';color:#fff;font:15px sans-serif;text-align:center;z-index:2;' +
        'transition:opacity 1s;pointer-events:none';
    notice.textContent = text;
    document.body.appendChild(notice);
    setTimeout(() => { notice.style.opacity = '0'; }, 15000);
  },
});
