(function(){
var cap=null,scene=null,viewable=true,exposed=true,volume=null,started=false;
function mr(){return window.mraid||cap;}
function pick(fn){var g=window.mraid;return g&&typeof g[fn]==="function"?g:cap;}
function emit(n,d){try{window.dispatchEvent(new CustomEvent(n,{detail:d}));}catch(e){}}
function sound(){return scene&&scene.sound?scene.sound:null;}
function apply(){try{var h=!viewable||!exposed;emit("mirovo:mraid:visibility",{viewable:viewable,exposed:exposed,hidden:h});var s=sound();if(s&&typeof s.setMute==="function")s.setMute(h);}catch(e){}}
function onViewable(v){try{viewable=!!v;apply();}catch(e){}}
function onExposure(p){try{if(typeof p==="number"){exposed=p>0;apply();}}catch(e){}}
function onVolume(p){try{if(typeof p!=="number")return;volume=p/100;emit("mirovo:mraid:volume",volume);var s=sound();if(s&&typeof s.setVolume==="function")s.setVolume(volume);}catch(e){}}
function on(t,n,f){try{t.addEventListener(n,f);}catch(e){}}
function setup(){if(started)return;started=true;try{cap=mr();
try{var v=pick("isViewable");if(v&&typeof v.isViewable==="function")viewable=!!v.isViewable();}catch(e){}
var t=pick("addEventListener");if(t&&typeof t.addEventListener==="function"){
on(t,"error",function(m,a){try{console.warn("[MRAID error]",{message:m,action:a});}catch(e){}});
on(t,"stateChange",function(s){try{console.log("[MRAID stateChange]",s);}catch(e){}});
on(t,"exposureChange",onExposure);on(t,"viewableChange",onViewable);on(t,"audioVolumeChange",onVolume);}
apply();}catch(e){}}
function ready(){try{var m=mr();if(!m)return false;var g=pick("getState");if(g&&typeof g.getState==="function"&&g.getState()==="loading"){var t=pick("addEventListener");if(t&&typeof t.addEventListener==="function")t.addEventListener("ready",setup);}else setup();return true;}catch(e){return false;}}
window.__mirovoMraidUnload=function(){try{var m=mr();if(m&&typeof m.unload==="function")m.unload();}catch(e){}};
window.__mirovoMraidBindScene=function(s){try{scene=s;apply();var so=sound();if(volume!==null&&so&&typeof so.setVolume==="function")so.setVolume(volume);}catch(e){}};
try{if(!ready()){var polls=0,timer=setInterval(function(){polls++;if(ready()||polls>=10)clearInterval(timer);},50);}}catch(e){}
try{setTimeout(setup,2000);}catch(e){}
})();
